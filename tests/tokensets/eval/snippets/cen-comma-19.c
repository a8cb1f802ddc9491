// Adapted from assembler code in: https://github.com/PDP-10/its/pull/947
strcat(line, ", 19");
append_two_digits(line, year_field);
