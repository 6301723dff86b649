# Particle systems and skeletal animation players: state and timing, nothing drawn.
engine_area(effects DIRS effects LIBS engine_core PkgConfig::TINYXML2 nlohmann_json::nlohmann_json)
