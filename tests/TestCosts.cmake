# Read by ctest (the discovered tests) and by cmake (the script tests, as it
# adds them): the seconds each long test takes, so the longest start first. A fresh build folder has no timings of earlier runs,
# and ctest would otherwise start the tests in the order they were declared:
# a long test declared late would run alone at the end while the other cores
# sit idle. A guess is enough; ctest's own timings take over after one run.
# Names are regular expressions; the first that matches gives the cost.
set(korum_test_costs
  "^BedtimeCutscenesTest\\.(AFullNight|WakingFromAnotherWorld)" 30
  "^BedtimeCutscenesTest\\." 8
  "^Seeds/GameSoak\\." 20
  "^Planted/GameSoakLockCheck\\." 14
  "^DebugMenuMidCutsceneTest\\." 15
  "^ZiboPicturesTest\\." 19
  "^SnowWorldScriptTest\\." 10
  "^HouseCutscenePicturesTest\\." 12
  "^(ZiboCutscenesTest|TransformCutsceneTest|LevelArrivalPicturesTest|SnowWorldPicturesTest)\\." 8
  # Each level seen from everywhere: half a minute to a minute.
  "^DemoLevels/LevelSweepTest\\." 40
  "^IglooSweepTest\\." 10
  "^(CutscenePicturesTest|GamePicturesTest|TitlePictures|PhotoPose|CharacterStepsTest)\\." 6
  "^(ResourceLoadingTest|BlockWorldLevelScriptTest|PlayerUpdateTest|WorldTravelTest|TurnTVTest)\\." 5
  "^(ChairCutscenesTest|ItemCutscenesTest|KalimbaCutscenesTest|GameplayInputTest|PsxGpuFrame|PsxGpuDraw)\\." 5
  "^Levels/DebugMenuFromTheMiniGameTest\\." 4
  # The window runs, each on a display of its own: the playthrough takes
  # minutes, and starts first.
  "^e2e\\.playthrough$" 600
  "^e2e\\.title_to_house$" 160
  "^e2e\\.house_wall_turn$" 40
  "^e2e\\." 10
)
# Any other test of the game starts a whole game: a few seconds, more than a
# unit test of a lower layer.
set(korum_default_costs korum_game_tests 2)

# set_cost(TEST DEFAULT): the cost of the first pattern TEST matches, else DEFAULT.
function(set_cost test default)
  set(cost ${default})
  set(i 0)
  list(LENGTH korum_test_costs n)
  while(i LESS n)
    list(GET korum_test_costs ${i} pattern)
    math(EXPR j "${i} + 1")
    list(GET korum_test_costs ${j} seconds)
    if(test MATCHES "${pattern}")
      set(cost ${seconds})
      break()
    endif()
    math(EXPR i "${i} + 2")
  endwhile()
  set_tests_properties("${test}" PROPERTIES COST ${cost})
endfunction()

# korum_test_binaries: set by the file that includes this one; each binary's
# discovered tests are in <binary>_TESTS.
foreach(binary IN LISTS korum_test_binaries)
  set(default 1)
  list(FIND korum_default_costs ${binary} at)
  if(at GREATER -1)
    math(EXPR at "${at} + 1")
    list(GET korum_default_costs ${at} default)
  endif()
  foreach(test IN LISTS ${binary}_TESTS)
    set_cost("${test}" ${default})
  endforeach()
endforeach()
# korum_script_tests: the tests that run a script (the window runs), set when
# tests/CMakeLists.txt includes this file as it adds them.
foreach(test IN LISTS korum_script_tests)
  set_cost("${test}" 10)
endforeach()
