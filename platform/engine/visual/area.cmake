engine_area(visual DIRS visual LIBS engine_core PkgConfig::PNG PkgConfig::JPEG PkgConfig::WEBP PkgConfig::TINYXML2)
