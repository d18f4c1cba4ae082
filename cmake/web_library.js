// JS pieces the self-built SDL2 calls but emscripten 3.1.6 does not bring along by itself (its
// own SDL port would): the audio context's resume on the first touch, and dynCall.
mergeInto(LibraryManager.library, {
  drivesim_sdl_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  drivesim_sdl_needs: function() {},
});
