#pragma once
#include <map>
#include <string>

#include "services/Audio.h"

// Makes every sound effect of the game from oscillators, noise and
// envelopes: the same samples on every start, nothing read from disk.
std::map<std::string, SoundClip, std::less<>> SynthesizeSounds(int sampleRate);
