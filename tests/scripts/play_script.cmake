# One example play script from scripts/play/, run headless as CI runs it: a
# save made afresh with the keys the script's player starts from, then
#   rumble run --headless --script SCRIPT --prefs PREFS
# which must end with exit 0. Arguments: -DRUMBLE=<binary> -DSCRIPT=<file>
# -DPREFS=<save file> [-DKEYS=key=value;key=value] [-DSIZE=WIDTHxHEIGHT]
# [-DCLOCK="YYYY/MM/DD HH:MM:SS"] (the game's clock starts there) [-DADS=fill|nofill|fail-load|fail-show].
file(REMOVE "${PREFS}" "${PREFS}-journal" "${PREFS}-wal" "${PREFS}-shm")
foreach(pair IN LISTS KEYS)
  string(FIND "${pair}" "=" eq)
  string(SUBSTRING "${pair}" 0 ${eq} key)
  math(EXPR from "${eq} + 1")
  string(SUBSTRING "${pair}" ${from} -1 value)
  execute_process(COMMAND "${RUMBLE}" prefs set "${key}" "${value}" --prefs "${PREFS}" RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "rumble prefs set ${key} ${value} ended with ${rc}:\n${out}${err}")
  endif()
endforeach()
set(size_args)
if(SIZE)
  set(size_args --size "${SIZE}")
endif()
if(CLOCK)
  list(APPEND size_args --clock "${CLOCK}")
endif()
if(ADS)
  list(APPEND size_args --ads "${ADS}")
endif()
execute_process(COMMAND "${RUMBLE}" run --headless --script "${SCRIPT}" --prefs "${PREFS}" ${size_args} RESULT_VARIABLE rc
                OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  # The end of the log, then the script's own words on the line that failed.
  string(LENGTH "${out}" length)
  if(length GREATER 6000)
    math(EXPR from "${length} - 6000")
    string(SUBSTRING "${out}" ${from} -1 out)
  endif()
  message(FATAL_ERROR "${SCRIPT} ended with ${rc}:\n...${out}\n${err}")
endif()
message(STATUS "${SCRIPT} passed")
