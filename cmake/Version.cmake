# The version and the commit it was built from, for --version, the package and its metainfo.
# The commit is read at configure time; a new commit configures again (its HEAD and branch ref
# are configure dependencies), which rewrites one small source file only.
set(LEAFHOP_COMMIT "unknown")
find_package(Git QUIET)
if(GIT_FOUND)
  execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --short=12 HEAD
                  WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                  OUTPUT_VARIABLE _commit OUTPUT_STRIP_TRAILING_WHITESPACE
                  RESULT_VARIABLE _commit_result ERROR_QUIET)
  if(_commit_result EQUAL 0 AND _commit)
    set(LEAFHOP_COMMIT ${_commit})
    execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path HEAD
                    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                    OUTPUT_VARIABLE _head OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    execute_process(COMMAND ${GIT_EXECUTABLE} symbolic-ref -q HEAD
                    WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                    OUTPUT_VARIABLE _branch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    set(_watch)
    if(_head AND EXISTS ${_head})
      list(APPEND _watch ${_head})
    endif()
    if(_branch)
      execute_process(COMMAND ${GIT_EXECUTABLE} rev-parse --path-format=absolute --git-path ${_branch}
                      WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}
                      OUTPUT_VARIABLE _branch_file OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(_branch_file AND EXISTS ${_branch_file})
        list(APPEND _watch ${_branch_file})
      endif()
    endif()
    if(_watch)
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${_watch})
    endif()
  endif()
endif()
set(LEAFHOP_VERSION ${PROJECT_VERSION})
