// How the windows' pictures reach an X server.
#pragma once

namespace platform {

// Call before the application object is made. Qt hands an X server each repainted
// rectangle in shared memory, and before it paints again over a rectangle the server
// may still be reading, it waits for the server's answer to a round trip. The game
// repaints a few small rectangles at every frame of its bubbles (77 a second at the
// default animation speed), each overlapping the last, so every frame cost a round
// trip: two more wake-ups of the program and one of the server. Sent through the
// connection instead, the pixels of those rectangles cost less than the waiting (about
// a third less processor time while a block falls with its trail, half the wake-ups). A
// choice of the player's own (QT_XCB_NO_MITSHM set, to any value) stays as it is.
void SendPicturesThroughTheConnection();

// Call once the application object is made: programs started from the game (the web
// browser) do not inherit what SendPicturesThroughTheConnection chose for the game.
void KeepPicturePathToOurselves();

}  // namespace platform
