-- A receiver entity and one of its architectures.
library ieee; use ieee.std_logic_1164.all;
entity rx is
  generic (delay : real := 1.0e-9);
  port (terminal A_signal, A_puref : electrical; signal D_receive : out std_logic);
end entity rx;
architecture typ of rx is
begin
end architecture typ;
