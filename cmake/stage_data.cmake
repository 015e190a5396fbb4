# Copies the data files into the program folder without overwriting files
# the running program has changed there (settings, setup tables).
file(GLOB files "${SRC}/*")
foreach(f ${files})
  get_filename_component(name ${f} NAME)
  if(NOT EXISTS "${DST}/${name}")
    file(COPY ${f} DESTINATION ${DST})
  endif()
endforeach()
