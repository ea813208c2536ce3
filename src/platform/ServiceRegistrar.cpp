#include "platform/ServiceRegistrar.h"

ServiceRegistrar::~ServiceRegistrar() = default;
