// Script bindings of the platform operation table.
#pragma once

struct zt_tvek;

// Publishes the operations as script functions, then runs the ginstall hook or the driver's.
int zt_driver_ginstall(zt_tvek* context);
