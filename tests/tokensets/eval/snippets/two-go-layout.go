// Adapted from Julia code in: https://github.com/JuliaLang/julia/issues/30590
d, err := time.Parse("01/02/06", field)
if err != nil {
	return err
}
