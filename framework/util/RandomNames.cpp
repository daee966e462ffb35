#include "framework/util/RandomNames.h"

#include <iterator>

namespace blush {

namespace {

constexpr std::string_view kMaleNames[] = {
    "Gabe", "Cliff", "Tim", "Ron", "Jon", "John", "Mike", "Seth", "Alex", "Steve", "Chris", "Will",
    "Bill", "James", "Jim", "Ahmed", "Omar", "Peter", "Pierre", "George", "Lewis", "Lewie", "Adam",
    "William", "Ali", "Eddie", "Ed", "Dick", "Robert", "Bob", "Rob", "Neil", "Tyson", "Carl",
    "Chris", "Christopher", "Jensen", "Gordon", "Morgan", "Richard", "Wen", "Wei", "Luke", "Lucas",
    "Noah", "Ivan", "Yusuf", "Ezio", "Connor", "Milan", "Nathan", "Victor", "Harry", "Ben",
    "Charles", "Charlie", "Jack", "Leo", "Leonardo", "Dylan", "Steven", "Jeff", "Alex", "Mark",
    "Leon", "Oliver", "Danny", "Liam", "Joe", "Tom", "Thomas", "Bruce", "Clark", "Tyler", "Jared",
    "Brad", "Jason",
};

constexpr std::string_view kFemaleNames[] = {
    "Ava", "Emma", "Olivia", "Sophia", "Isabella", "Mia", "Amelia", "Charlotte", "Mila", "Evelyn",
    "Abigail", "Emily", "Ella", "Elizabeth", "Sofia", "Penelope", "Scarlett", "Grace", "Chloe",
    "Victoria", "Lily", "Hannah", "Zoe", "Nora", "Layla", "Aria", "Ellie", "Stella", "Natalie",
    "Leah", "Hazel", "Aurora", "Lucy", "Anna", "Samantha", "Sarah", "Maya", "Alice", "Ruby", "Eva",
    "Julia", "Clara", "Laura", "Emilia", "Elena", "Sara", "Lucia", "Martina", "Paula", "Valentina",
    "Camila", "Daniela", "Gabriela", "Mariana", "Isabel", "Carmen", "Ana", "Maria", "Marta",
    "Ines", "Beatriz", "Chiara", "Giulia", "Francesca", "Alessia", "Greta", "Ingrid", "Freya",
    "Astrid", "Maja", "Elsa", "Linnea", "Sienna", "Amelie", "Lea", "Manon", "Camille", "Juliette",
    "Louise", "Margot", "Helena", "Katarina", "Natasha", "Olga", "Irina", "Svetlana", "Anastasia",
    "Tatiana", "Daria", "Zofia", "Agata", "Fatima", "Aisha", "Leila", "Yasmin", "Amira", "Noor",
    "Zainab", "Mariam", "Nadia", "Priya", "Ananya", "Aditi", "Divya", "Kavya", "Mei", "Lin",
    "Yuki", "Sakura", "Hina", "Aiko", "Yuna", "Mina", "Hana", "Ngozi", "Amara", "Zara", "Imani",
    "Nia", "Ayana", "Chioma", "Thandi", "Naledi", "Rosa", "Lola", "Nina", "Vera", "Ivy", "Jade",
    "Rose", "Megan", "Jessica", "Ashley", "Jennifer", "Rachel", "Rebecca", "Amanda", "Nicole",
    "Madison", "Kate",
};

constexpr std::string_view kCityNames[] = {
    "Alabama", "New York", "Old York", "Bangkok", "Lisbon", "Vee", "Agen", "Agon", "Ardok",
    "Arbok", "Kobra", "House", "Noun", "Hayar", "Salma", "Chancellor", "Dascomb", "Payn", "Inglo",
    "Lorr", "Ringu", "Brot", "Mount Loom", "Kip", "Chicago", "Madrid", "London", "Gam",
    "Greenvile", "Franklin", "Clinton", "Springfield", "Salem", "Fairview", "Fairfax",
    "Washington", "Madison", "Georgetown", "Arlington", "Marion", "Oxford", "Harvard", "Valley",
    "Ashland", "Burlington", "Manchester", "Clayton", "Milton", "Auburn", "Dayton", "Lexington",
    "Milford", "Riverside", "Cleveland", "Dover", "Hudson", "Kingston", "Mount Vernon", "Newport",
    "Oakland", "Centerville", "Winchester", "Rotary", "Bailey", "Saint Mary", "Three Waters",
    "Veritas", "Chaos", "Center", "Millbury", "Stockland", "Deerstead Hills", "Plaintown",
    "Fairchester", "Milaire View", "Bradton", "Glenfield", "Kirkmore", "Fortdell", "Sharonford",
    "Inglewood", "Englecamp", "Harrisvania", "Bosstead", "Brookopolis", "Metropolis", "Colewood",
    "Willowbury", "Hearthdale", "Weelworth", "Donnelsfield", "Greenline", "Greenwich",
    "Clarkswich", "Bridgeworth", "Normont", "Lynchbrook", "Ashbridge", "Garfort", "Wolfpain",
    "Waterstead", "Glenburgh", "Fortcroft", "Kingsbank", "Adamstead", "Mistead", "Old Crossing",
    "Crossing", "New Agon", "New Agen", "Old Agon", "New Valley", "Old Valley", "New Kingsbank",
    "Old Kingsbank", "New Dover", "Old Dover", "New Burlington", "Shawshank", "Old Shawshank",
    "New Shawshank", "New Bradton", "Old Bradton", "New Metropolis", "Old Clayton", "New Clayton",
};

static_assert(std::size(kMaleNames) == 77);
static_assert(std::size(kFemaleNames) == 140);
static_assert(std::size(kCityNames) == 126);
static_assert(kSurnameInitials.size() == 26);

}  // namespace

std::span<const std::string_view> MaleNames() {
    return kMaleNames;
}

std::span<const std::string_view> FemaleNames() {
    return kFemaleNames;
}

std::span<const std::string_view> CityNames() {
    return kCityNames;
}

}  // namespace blush
