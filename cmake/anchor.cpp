// A static library needs one source of its own; its code comes from the object libraries linked into it.
