#pragma once

namespace CashIO {

// Direction of a fund movement. A fund history request asks with 0 for every record.
enum Type : int {
    Other = 0,
    In = 1,  // deposit
    Out = 2, // withdrawal
};

} // namespace CashIO
