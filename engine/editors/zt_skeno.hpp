// The paint tool of the editors, run on one picture at a time.
#pragma once

struct zt_tbitmap;

// Runs the paint tool on the picture and answers the edited picture when the user quits, or
// null when there is none. This build has no interactive paint tool: it answers null and leaves
// the picture as it is.
zt_tbitmap* zt_skeno_main(zt_tbitmap* bitmap);
