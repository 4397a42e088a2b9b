xy
