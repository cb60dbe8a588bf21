* a supply connection
.subckt net_typ a b
r1 a b 0.1
.ends
