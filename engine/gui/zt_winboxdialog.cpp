#include "engine/gui/zt_winboxdialog.hpp"

int zt_winbox_system()
{
    int result = 0;
    zt_winbox_runhook(ZT_PLUGIN_WINBOX_SYSTEMCB, &result);
    return 0;
}

int zt_winbox_selectcolor(int32_t* alpha, int32_t* red, int32_t* green, int32_t* blue)
{
    int result = 0;
    zt_winbox_runhook(ZT_PLUGIN_WINBOX_SELECTCOLORCB, &result, alpha, red, green, blue);
    return result;
}
