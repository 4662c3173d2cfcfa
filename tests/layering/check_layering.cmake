# For every layer: the control (its own header only) builds, the probe (plus the aggregate)
# fails, and fails because core/instrument.h is not found.
foreach(layer IN LISTS LAYERS)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layering_control_${layer}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${layer}: the control does not build:\n${out}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target layering_probe_${layer}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(rc EQUAL 0)
    message(FATAL_ERROR "${layer}: core/instrument.h is reachable from this layer")
  endif()
  if(NOT out MATCHES "core/instrument.h: No such file")
    message(FATAL_ERROR "${layer}: the probe failed for another reason:\n${out}")
  endif()
  message(STATUS "${layer}: the aggregate is out of reach")
endforeach()
