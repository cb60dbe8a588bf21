* the package's subcircuits are in another file
.include 'package.iss'
