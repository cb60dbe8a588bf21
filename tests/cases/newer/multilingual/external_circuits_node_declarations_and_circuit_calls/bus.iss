* The on-die interconnect, its length a parameter.
.subckt bus io1 io2 gnd ext len=1
.ends
