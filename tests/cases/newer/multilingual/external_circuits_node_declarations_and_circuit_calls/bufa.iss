* A buffer of four ports.
.subckt bufa A_signal int_in vcc gnd
.ends
