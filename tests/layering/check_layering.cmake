# For every probed module: its probe builds in the module's own sight, and fails, naming a
# module above it, in the aggregate's sight.
foreach(m IN LISTS MODULES)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layering_probe_${m}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${m}: the probe does not build (a module above it is in sight?):\n${out}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layering_seen_${m}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${m}: the probe builds even with every module in sight")
  endif()
  if(NOT out MATCHES "${m} can see ")
    message(FATAL_ERROR "${m}: the probe with every module in sight failed for another reason:\n${out}")
  endif()
  message(STATUS "${m}: the modules above it are out of sight")
endforeach()
foreach(m IN LISTS SKIPPED)
  message(STATUS "${m}: includes the aggregate, not probed")
endforeach()
