engine_area(network DIRS network LIBS engine_core PkgConfig::CURL)
