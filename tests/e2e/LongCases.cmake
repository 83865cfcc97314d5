# Read by ctest after it has listed the end-to-end cases: the cases that take longest, with about
# how many seconds each took in a whole run on two cores, as hints for its order on a fresh build
# (once it has measured the tests, it orders by its own measures). Most of them are paced by the
# application's clock (the seeded monkeys, the walk through the request table, the quick guides)
# and use well under a core: started first, they wait beside the costly captures instead of alone
# at the end, and the short unit tests fill the cores last. A name that is no longer a test is
# passed over.
set(orvela_long_cases
    "Seeds/MonkeyRun.NoRequestIsDroppedAndTheLibraryMatchesItsFiles/0" 125
    "Seeds/MonkeyRun.NoRequestIsDroppedAndTheLibraryMatchesItsFiles/1" 125
    "CameraRequestsRun.EveryRequestAndKeyCommandHasItsEffect" 80
    "CameraRollWalkRunTest.GridShowsBadgesWhenThePagerReturnsAndTheTappedPhotoItsPanel" 45
    "Devices/ScreenWalkRunTest.EveryScreenIsReachedUprightAndSideways/tablet" 45
    "Devices/ScreenWalkRunTest.EveryScreenIsReachedUprightAndSideways/phoneclassic" 35
    "Devices/ScreenWalkRunTest.EveryScreenIsReachedUprightAndSideways/phonenotched" 35
    "CameraScreenGuides.EachQuickGuideOnTheNotchedPhone" 45
    "CameraScreenGuides.EachQuickGuideOnTheClassicPhone" 45
    "Seeds/MonkeyRun.NoRequestIsDroppedAndTheLibraryMatchesItsFiles/2" 42
    "CameraRollRunTest.OpensOnTheNewestPhotoShowsGridAndAlbumsAndClosesByDrag" 33
    "BurstMemoryRun.TwentyHeifPressesPeakWithinTheBudgetAndEndWithinTwentyMegabytesOfTheStart" 33
    "TurnedCaptureRun.EveryFileShowsTheRoomUprightAndSaysItsSizeAsShown" 33
    "Seeds/MonkeyRun.NoRequestIsDroppedAndTheLibraryMatchesItsFiles/3" 33
    "PhotoPagerRunTest.PagesBetweenPhotosAndZoomsByDoubleTapAndPinch" 27
    "CameraControlsRun.AShutterHeldInBurstModeSavesEveryPhotoItTookWhole" 25
    "DepthViewsRunTest.DepthMapAndMattesThenPhotoAndTheDepthEffectSavedAsANewPhoto" 23)
list(LENGTH orvela_long_cases count)
math(EXPR last "${count} - 1")
foreach(index RANGE 0 ${last} 2)
  math(EXPR next "${index} + 1")
  list(GET orvela_long_cases ${index} name)
  list(GET orvela_long_cases ${next} seconds)
  set_tests_properties("${name}" PROPERTIES COST ${seconds})
endforeach()
