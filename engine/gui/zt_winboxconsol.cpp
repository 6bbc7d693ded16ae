#include "engine/gui/zt_winboxconsol.hpp"

#include "engine/gui/zt_winbox.hpp"
#include "engine/gui/zt_winboxdialog.hpp"
#include "engine/platform/zt_driver.hpp"

// The windows themselves join with the controls they are built from; until then only a host's
// hooks show the console.
int zt_winbox_consol(int x, int y)
{
    if (!zt_winbox_isinstalled())
        return 0;
    if (const int console = zt_driver_isconsolemode())
        return console;
    int result = 0;
    zt_winbox_runhook(ZT_PLUGIN_WINBOX_CONSOLCB, &result, x, y);
    return result;
}

int zt_winbox_showconsol(int x, int y)
{
    if (!zt_winbox_isinstalled())
        return 0;
    int result = 0;
    zt_winbox_runhook(ZT_PLUGIN_WINBOX_SHOWCONSOLCB, &result, x, y);
    return result;
}
