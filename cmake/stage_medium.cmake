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
# The medium is read by whoever installs: its files 0644, its folders and
# programs 0755, whatever modes the tools that wrote them gave them (the
# store makes project files private).
set(rwx OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(CHMOD_RECURSE "${DST}" FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     DIRECTORY_PERMISSIONS ${rwx})
get_filename_component(installer_name "${INSTALLER}" NAME)
get_filename_component(program_name "${PROGRAM}" NAME)
file(CHMOD "${DST}/${installer_name}" "${DST}/PROGRAM/${program_name}" PERMISSIONS ${rwx})
