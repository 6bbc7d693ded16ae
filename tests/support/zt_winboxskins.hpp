// The toolkit's skins drawn by tools/winboxskins at build time, mounted as memory files under
// their "winbox/" names while the toolkit installs, then taken away again.
#pragma once

// Installs the toolkit with the logo alone (enough for it to count as installed and keep its
// console ring) or with every skin and font; the toolkit's install result.
int zt_testwinbox_install(bool all);
