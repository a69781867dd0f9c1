// The game's one error type: thrown by value by the constructors that check
// their arguments. Holds the throwing class's name and the text shown to the
// player; both point to constant strings and are not owned.
#ifndef POUNCE_EXCEPTION_H
#define POUNCE_EXCEPTION_H

class Exception
{
public:
    Exception(const char* name, const char* desc) : name(name), desc(desc) {}

    const char* getName() const { return name; }
    const char* getDesc() const { return desc; }

private:
    const char* name;
    const char* desc;
};

#endif
