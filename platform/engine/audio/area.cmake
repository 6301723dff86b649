engine_area(audio DIRS audio LIBS engine_core PkgConfig::SNDFILE)
