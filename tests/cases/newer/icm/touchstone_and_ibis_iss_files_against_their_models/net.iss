* subcircuits of the package
.subckt net_typ in out
+ ref r=1 $ the reference terminal
r1 in out 'r'
r2 out ref 1m
.ends
.SUBCKT grounded a 0
r1 a 0 1
.ends
