#include "ManualLoginRule.h"

#include "model/Uuid.h"

ManualLoginRule ManualLoginRule::fresh() {
    return ManualLoginRule{Uuid::make(), LoginRuleKind::label, QString(), QString()};
}
