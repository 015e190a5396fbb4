# Lays out the installation medium in DST: the installer, its product and
# version files, the README, the quick start guide, and the three component
# folders. Binary data files are written by the mkmedium tool.
# Inputs: DST, SRC (the source tree), INSTALLER, PROGRAM, MKMEDIUM, VERSION.
file(REMOVE_RECURSE "${DST}")
set(samples "${DST}/SAMPLE AUXILIARY FILES")
set(tutorials "${DST}/TUTORIAL PROJECTS")
file(MAKE_DIRECTORY "${DST}/PROGRAM" "${samples}" "${tutorials}")
file(COPY "${INSTALLER}" DESTINATION "${DST}")
file(WRITE "${DST}/PRODUCT.TXT" "Planora\r\n")
file(WRITE "${DST}/VERSION.TXT" "${VERSION}\r\n")
file(COPY "${SRC}/install/medium/README.TXT" DESTINATION "${DST}")
file(COPY "${PROGRAM}" "${SRC}/resources/icons/planora.png" DESTINATION "${DST}/PROGRAM")
foreach(name PLNR.INI HDRNOTE1.TXT HDRNOTE2.TXT HDRNOTE3.TXT HDRNOTE4.TXT HDRNOTE5.TXT)
  file(COPY "${SRC}/install/medium/${name}" DESTINATION "${samples}")
endforeach()
execute_process(COMMAND "${MKMEDIUM}" "${samples}" "${tutorials}" "${DST}/POSTINFO.PDF"
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "mkmedium failed (${rc})")
endif()
