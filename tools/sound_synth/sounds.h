#pragma once

#include "dsp.h"

namespace synth {

// One sound of the game: its samples at its own rate.
struct Sound {
    Buffer samples;
    int rate = 44100;
};

Sound Crash1();      // metal crunch, noise burst and falling debris, ~1.2 s
Sound Landing();     // soft tyre thud, ~0.25 s
Sound HitLanding();  // suspension clunk with a thump, ~0.4 s
Sound Money();       // coin "ka-ching", ~0.5 s
Sound Star();        // rising sparkly chime, ~0.8 s
Sound FinishWin();   // short brass fanfare, ~2 s
Sound FinishFail();  // descending "wah-wah" sting, ~1.5 s
Sound Engine();      // seamless idle engine loop, ~1 s; the game pitches it 0.6..2.5
Sound Music();       // seamless background loop, 32 s at 32 kHz

}  // namespace synth
