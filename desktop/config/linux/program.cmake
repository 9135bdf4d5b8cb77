# A Linux executable has no resources, so its icons are arrays.
foreach(icon 32x32.png 128x128.png 128x128@2x.png)
  embed_asset(gui icons/${icon} ${CMAKE_CURRENT_SOURCE_DIR}/config/icons/${icon})
endforeach()
