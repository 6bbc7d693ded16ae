// The drawings of the dialog cutscenes and the credits: the places the scenes happen in, the
// characters in their outfits with the face of each emotion, and the credits' backdrop; plain
// shapes and gradients as the other pictures of the disc.
#pragma once
#include "tools/gamedisc/pictures.hpp"

// A character, kActorWidth x kActorHeight pixels: its feet on the bottom edge, turned a little to
// the right (the game mirrors the characters who stand on the right). The actor and outfit are
// the cutscene files' names ("Tanzelle", "Civil"); an emotion without a face of its own is drawn
// calm.
constexpr int kActorWidth = 96;
constexpr int kActorHeight = 176;
tcanvas cutscenepictures_actor(const char* actor, const char* outfit, const char* emotion);

// The cutscenes' full-screen backgrounds, kSpriteTexture square: the dance school's studio with
// its name over the mirrors, the park and the great theatre's stage under its spotlight.
tcanvas cutscenepictures_school(const tglyphs& glyphs);
tcanvas cutscenepictures_park();
tcanvas cutscenepictures_stage();

// The credits' backdrop (kSpriteTexture square): a starry night, darkened in the middle where
// the white credit lines are shown.
tcanvas cutscenepictures_credits();
