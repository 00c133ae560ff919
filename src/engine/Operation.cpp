/*
 * Maps each operation to its title key; Silent breaks out to the shared "00" fallback, which also
 * answers any value outside the enumeration.
 */
#include "engine/Operation.h"

namespace tabrelo {

const char* OperationKey(Operation operation) {
    switch (operation) {
        case Operation::Structure:
            return "19";
        case Operation::DataCheck:
            return "14";
        case Operation::Repair:
            return "16";
        case Operation::RecordDisplay:
            return "17";
        case Operation::Silent:
            break;
    }
    return "00";
}

}  // namespace tabrelo
