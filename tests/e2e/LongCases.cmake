# Read by ctest after it has listed the end-to-end cases: the cases that take longest, with about
# how many seconds each takes on two cores, as hints for its order on a fresh build (once it has
# measured the tests, it orders by its own measures). Most of them are paced by the application's
# clock (the seeded monkeys, the walk through the request table, the quick guides) and use well
# under a core: started first, they wait beside the costly captures instead of alone at the end,
# and the short unit tests fill the cores last. A name that is no longer a test is passed over.
set(orvela_long_cases
    "Seeds/MonkeyRun.NoRequestIsDroppedAndTheLibraryMatchesItsFiles/0" 100
    "Seeds/MonkeyRun.NoRequestIsDroppedAndTheLibraryMatchesItsFiles/1" 100
    "Seeds/MonkeyRun.NoRequestIsDroppedAndTheLibraryMatchesItsFiles/2" 40
    "Seeds/MonkeyRun.NoRequestIsDroppedAndTheLibraryMatchesItsFiles/4" 60
    "CameraRequestsRun.EveryRequestAndKeyCommandHasItsEffect" 80
    "TurnedCaptureRun.EveryFileShowsTheRoomUprightAndSaysItsSizeAsShown" 60
    "CameraScreenGuides.EachQuickGuideOnTheNotchedPhone" 45
    "CameraScreenGuides.EachQuickGuideOnTheClassicPhone" 45
    "DepthViewsRunTest.DepthMapAndMattesThenPhotoAndTheDepthEffectSavedAsANewPhoto" 42
    "CameraRollWalkRunTest.GridShowsBadgesWhenThePagerReturnsAndTheTappedPhotoItsPanel" 35
    "AppearanceContrastRunTest.MenusAlbumsAndTheFlashBadgeReadInBothAppearances" 35
    "BurstMemoryRun.TwentyHeifPressesPeakWithinTheBudgetAndEndWithinTwentyMegabytesOfTheStart" 35)
list(LENGTH orvela_long_cases count)
math(EXPR last "${count} - 1")
foreach(index RANGE 0 ${last} 2)
  math(EXPR next "${index} + 1")
  list(GET orvela_long_cases ${index} name)
  list(GET orvela_long_cases ${next} seconds)
  set_tests_properties("${name}" PROPERTIES COST ${seconds})
endforeach()
