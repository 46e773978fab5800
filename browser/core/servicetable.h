// Tables of function pointers behind a module's functions, so that a test's recorder can stand
// behind the same names (and the defaults answer until the module registers).
//
// A module lists its functions once as X(result, name, parameters, arguments). From that list:
// SERVICE_DECLARE declares the functions, SERVICE_ENTRY makes the table's fields (named like the
// functions), SERVICE_DEFAULT fills a table with defaults that do nothing and answer 0 or null,
// SERVICE_TAKE copies the set entries of `from` into `to`, and SERVICE_FORWARD defines each
// function as a call through the file's table `s_table`.
//
// One shape for every module: its header declares the table (SERVICE_DECLARE_TABLE) and its
// <Prefix>_Register(); its own file defines the table with its defaults (SERVICE_DEFINE_TABLE)
// and registers a static const record of the functions behind the entries, set entry by entry.
// The function behind an entry is named like the entry without its underscore (DCache_Lookup:
// DCacheLookup), file-private where the record's file holds it. The shell's own table is the
// one exception: each of its files fills the entries it serves (Shell_RegisterServices).
#pragma once

template <typename F>
struct ServiceDefault;
template <typename R, typename... A>
struct ServiceDefault<R(A...)> {
    static R Call(A...) { return R(); }
};

#define SERVICE_DECLARE(result, name, parameters, arguments) result name parameters;
#define SERVICE_ENTRY(result, name, parameters, arguments) result(*name) parameters;
#define SERVICE_DEFAULT(result, name, parameters, arguments) \
    ServiceDefault<result parameters>::Call,
#define SERVICE_TAKE(result, name, parameters, arguments) \
    if (from->name) to.name = from->name;
#define SERVICE_FORWARD(result, name, parameters, arguments) \
    result name parameters { return s_table.name arguments; }
// Defines `void setter(const Type* from)`, which makes the set entries of `from` (or none, for a
// null table) the file's table `s_table` over the file's Defaults().
#define SERVICE_SETTER(Type, LIST, setter) \
    void setter(const Type* from) {        \
        Type to = Defaults();              \
        if (from) {                        \
            LIST(SERVICE_TAKE)             \
        }                                  \
        s_table = to;                      \
    }
// Declares a module's functions, its table type and the function that registers a table.
#define SERVICE_DECLARE_TABLE(Type, LIST, setter) \
    LIST(SERVICE_DECLARE)                         \
    struct Type {                                 \
        LIST(SERVICE_ENTRY)                       \
    };                                            \
    void setter(const Type* services);
// Defines the file's table `s_table`, set to the file's Defaults() until a table is registered,
// the registering function and the forwarders.
#define SERVICE_DEFINE_TABLE(Type, LIST, setter) \
    namespace {                                  \
    Type s_table = Defaults();                   \
    }                                            \
    SERVICE_SETTER(Type, LIST, setter)           \
    LIST(SERVICE_FORWARD)
// Defaults() of a table whose every entry does nothing and answers 0 or null.
#define SERVICE_PLAIN_DEFAULTS(Type, LIST)                        \
    namespace {                                                   \
    constexpr Type Defaults() { return {LIST(SERVICE_DEFAULT)}; } \
    }
