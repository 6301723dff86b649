# Widgets, the layout-file loader and timelines.
engine_area(ui DIRS ui LIBS engine_effects engine_visual engine_core nlohmann_json::nlohmann_json)
