entity rxd is
  port (terminal A_signal_pos, A_signal_neg : electrical);
end entity rxd;
