#pragma once
// The pages each main window hosts and the orders it calls them in.
#include "app/PageHost.h"

extern const stPageOrders kClassicPageOrders;
extern const stPageOrders kModernPageOrders;
