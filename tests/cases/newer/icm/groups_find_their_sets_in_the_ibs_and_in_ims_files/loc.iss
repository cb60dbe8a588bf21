* pin to buffer
.subckt loc_typ pin buf
r1 pin buf 0.5
.ends
