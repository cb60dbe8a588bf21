* pin to die pad
.subckt pp_typ pin pad
r1 pin pad 0.3
.ends
