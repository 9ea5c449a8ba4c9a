// Ids of the resources in logpellmark.rc, shared by the resource script and the code.
#pragma once

#define IDI_LOGPELLMARK 1
