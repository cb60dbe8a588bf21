! a one-port of version 2 with one frequency fewer than it says
[Version] 2.0
# GHz S MA R 50
[Number of Ports] 1
[Number of Frequencies] 3
[Network Data]
1.0  0.5 10
2.0  0.4 20
[End]
