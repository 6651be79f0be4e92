# Labels slow the GoogleTest cases of the generator that run for seconds, so
# the quick loop (ctest -LE slow) leaves them out; a renamed case is reported.
set(slow_cases GenerateClassText.HugeBlankInputsCleanToNothingAndManyMembersKeepEveryLine)
foreach(case IN LISTS slow_cases)
    list(FIND generator_tests_TESTS "${case}" found)
    if(found EQUAL -1)
        message(WARNING "tests/generator/slow_cases.cmake: there is no test ${case}")
    endif()
endforeach()
set_tests_properties(${slow_cases} PROPERTIES LABELS slow)
