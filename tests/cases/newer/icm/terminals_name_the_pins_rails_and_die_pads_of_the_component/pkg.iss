* the package of CHIP
.subckt io_typ p1 b1 p2 b2 p3 b3 ref rail
.ends
.subckt pdn_typ n1 n2 n3 n4
+ n5 n6 n7 n8
.ends
