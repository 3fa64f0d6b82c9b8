// The reference peer for the save file: the runtime's own binary serializer on classes of the
// same shape as the game's record. Built and run by the interop tests and the save benchmark.
//
//   read IN DUMP [REWRITE]   deserialize IN, write its values to DUMP, re-serialize to REWRITE
//   write CASE OUT DUMP      serialize the named record to OUT and its values to DUMP
//   bench N                  serialize the typical record N times, then deserialize it N times;
//                            print nanoseconds per save and per load
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[assembly: AssemblyVersion("1.0.0.0")]

public enum QuestType {
    CoinsForRun = 0, TotalCoins = 1, ScoreForRun = 2, TotalScore = 3, NoAbilities = 4,
    AbilitiesCountForRun = 5, CoinsWithCoinsRain = 6, ShieldMonsters = 7, RunsCount = 8
}

[Serializable]
public class Quest {
    public int id;
    public int lvl;
    public int goal;
    public QuestType type;
    public int progress;
    public string description;
    public bool isPassed;
    public bool isRewardReceived;
    public bool isNew;
    public int reward;
    public bool saveProgress;
}

[Serializable]
public class Quests {
    public List<Quest> quests = new List<Quest>();
}

[Serializable]
public class AvailableMaps {
    public List<string> maps = new List<string>();
}

[Serializable]
public class AvailableSkins {
    public List<string> skins = new List<string>();
}

[Serializable]
public class PlayerData {
    public int score;
    public int stars;
    public int bestScore;
    public int diamonds;
    public bool isFirstRun;
    public bool tutorialCompleted;
    public int energy;
    public int lastEnergyTime;
    public int lastTimeInGame;
    public int lastTimeDaysInRow;
    public int lastTimeFreeDiamonds;
    public int lastTimeQuestsTime;
    public bool hasEndlessEnergy;
    public int lastSaveTime;
    public int rateUsStatus;
    public int questsDay;
    public bool isOneHourTaken;
    public bool isDailyResultShowed;
    public Quests questsProgress = new Quests();
    public AvailableMaps availableMaps = new AvailableMaps();
    public AvailableSkins availableSkins = new AvailableSkins();
    public bool isFreeCoinsGiven;
    public string currentSkin;
    public int level;
    public int witch;
    public int witchHealth;
    public int currentGoal;
    public bool noAds;
    public int daysInRow;
    public string currentMap;
    public bool isSoundOn;
}

// Files the game's classes under another library name, as an older or foreign build would.
sealed class OtherLibraryBinder : SerializationBinder {
    public const string Name = "Leafhop.Legacy, Version=0.9.0.0, Culture=neutral, PublicKeyToken=null";
    public override void BindToName(Type type, out string assemblyName, out string typeName) {
        if (type.Assembly == typeof(PlayerData).Assembly) {
            assemblyName = Name;
            typeName = type.FullName;
        } else {
            assemblyName = null;
            typeName = null;
        }
    }
    public override Type BindToType(string assemblyName, string typeName) {
        return null;
    }
}

static class Peer {
    static int Main(string[] args) {
        try {
            if (args.Length >= 3 && args[0] == "read") return Read(args);
            if (args.Length == 4 && args[0] == "write") return Write(args[1], args[2], args[3]);
            if (args.Length == 2 && args[0] == "bench") return Bench(int.Parse(args[1]));
            Console.Error.WriteLine("usage: read IN DUMP [REWRITE] | write CASE OUT DUMP | bench N");
            return 2;
        } catch (Exception e) {
            Console.Error.WriteLine("peer failed: " + e);
            return 1;
        }
    }

    static int Read(string[] args) {
        object graph;
        using (var input = File.OpenRead(args[1])) graph = new BinaryFormatter().Deserialize(input);
        var record = graph as PlayerData;
        if (record == null) {
            Console.Error.WriteLine("not a PlayerData: " + (graph == null ? "null" : graph.GetType().FullName));
            return 3;
        }
        File.WriteAllText(args[2], Dump(record), new UTF8Encoding(false));
        if (args.Length > 3) {
            using (var output = File.Create(args[3])) new BinaryFormatter().Serialize(output, record);
        }
        return 0;
    }

    static int Write(string name, string outPath, string dumpPath) {
        var formatter = new BinaryFormatter();
        object graph;
        switch (name) {
            case "typical": graph = Typical(); break;
            case "capacities": graph = Capacities(); break;
            case "strings": graph = Strings(); break;
            case "extremes": graph = Extremes(); break;
            case "empty": graph = new PlayerData(); break;
            case "many": graph = Many(); break;
            case "otherlib":
                graph = Typical();
                formatter.Binder = new OtherLibraryBinder();
                break;
            case "otherclass":
                graph = Typical().questsProgress;
                break;
            default:
                Console.Error.WriteLine("unknown case " + name);
                return 2;
        }
        using (var output = File.Create(outPath)) formatter.Serialize(output, graph);
        var record = graph as PlayerData;
        File.WriteAllText(dumpPath, record == null ? "not a record\n" : Dump(record),
                          new UTF8Encoding(false));
        return 0;
    }

    static int Bench(int n) {
        var record = Typical();
        var formatter = new BinaryFormatter();
        var stream = new MemoryStream();
        for (int i = 0; i < Math.Min(n, 200); ++i) {  // warm the caches and the JIT
            stream.SetLength(0);
            formatter.Serialize(stream, record);
        }
        var clock = Stopwatch.StartNew();
        for (int i = 0; i < n; ++i) {
            stream.SetLength(0);
            formatter.Serialize(stream, record);
        }
        clock.Stop();
        double ns = clock.Elapsed.TotalMilliseconds * 1e6 / n;
        Console.WriteLine("ns_per_save " + ns.ToString("R", System.Globalization.CultureInfo.InvariantCulture)
                          + " bytes " + stream.Length);
        // Reading the same bytes back into a record, each time from the start of the stream.
        var saved = stream.ToArray();
        var input = new MemoryStream(saved, false);
        for (int i = 0; i < Math.Min(n, 200); ++i) {
            input.Position = 0;
            formatter.Deserialize(input);
        }
        clock = Stopwatch.StartNew();
        object last = null;
        for (int i = 0; i < n; ++i) {
            input.Position = 0;
            last = formatter.Deserialize(input);
        }
        clock.Stop();
        if (!(last is PlayerData)) throw new InvalidDataException("the record did not read back");
        ns = clock.Elapsed.TotalMilliseconds * 1e6 / n;
        Console.WriteLine("ns_per_load " + ns.ToString("R", System.Globalization.CultureInfo.InvariantCulture));
        return 0;
    }

    static Quest MakeQuest(int id, QuestType type, string description) {
        return new Quest { id = id, lvl = 1 + id % 3, goal = 10 * id, type = type, progress = id,
                           description = description, isPassed = id % 2 == 0, isRewardReceived = false,
                           isNew = true, reward = 50 * id, saveProgress = id % 3 == 0 };
    }

    // A player a few days in: the shape every save has.
    static PlayerData Typical() {
        var p = new PlayerData();
        p.stars = 1240; p.bestScore = 57; p.diamonds = 3; p.isFirstRun = true;
        p.tutorialCompleted = true; p.energy = 17; p.lastEnergyTime = 1718000000;
        p.lastTimeInGame = 1718000500; p.lastTimeDaysInRow = 1717977600;
        p.lastTimeFreeDiamonds = 1717900000; p.lastTimeQuestsTime = 1717990000;
        p.hasEndlessEnergy = true; p.lastSaveTime = 1718000600; p.rateUsStatus = 1;
        p.isDailyResultShowed = false; p.isFreeCoinsGiven = true;
        p.currentSkin = "skin2"; p.currentGoal = 4; p.daysInRow = 3; p.currentMap = "map1";
        p.isSoundOn = true;
        p.questsProgress.quests.Add(MakeQuest(1, QuestType.CoinsForRun, "quest_coins_run"));
        p.questsProgress.quests.Add(MakeQuest(4, QuestType.TotalScore, "quest_total_score"));
        p.questsProgress.quests.Add(MakeQuest(7, QuestType.NoAbilities, "quest_no_abilities"));
        p.questsProgress.quests.Add(MakeQuest(9, QuestType.ShieldMonsters, "quest_shield_monsters"));
        p.questsProgress.quests.Add(MakeQuest(12, QuestType.RunsCount, "quest_runs"));
        p.availableMaps.maps.Add("map1");
        p.availableMaps.maps.Add("map2");
        p.availableSkins.skins.Add("skin1");
        p.availableSkins.skins.Add("skin2");
        p.availableSkins.skins.Add("skin5");
        return p;
    }

    // Lists sized and changed the way the game's own writer never leaves them.
    static PlayerData Capacities() {
        var p = Typical();
        p.availableSkins.skins = new List<string>(100) { "skin1", "skin3", "skin4" };
        p.availableMaps.maps = new List<string>(300);
        p.availableMaps.maps.Add("map1");
        p.availableMaps.maps.Add("gone");
        p.availableMaps.maps.Add("map3");
        p.availableMaps.maps.RemoveAt(1);
        p.questsProgress.quests = new List<Quest>(3);
        for (int i = 0; i < 3; ++i) p.questsProgress.quests.Add(MakeQuest(i + 20, QuestType.TotalCoins, "q" + i));
        return p;
    }

    static PlayerData Strings() {
        var p = Typical();
        string shared = "skin_\u00f1and\u00fa_\u65e5\u672c_\U0001F438";
        p.availableSkins.skins.Add(shared);
        p.currentSkin = shared;  // the same string object, written once
        p.currentMap = null;
        p.availableMaps.maps.Add("");
        p.availableMaps.maps.Add("quote\" backslash\\ newline\n tab\t e\u0301");
        string description = "quest_" + "shared";  // made at run time, still one object
        p.questsProgress.quests[0].description = description;
        p.questsProgress.quests[1].description = description;
        p.questsProgress.quests[2].description = null;
        return p;
    }

    static PlayerData Extremes() {
        var p = Typical();
        p.score = int.MinValue; p.stars = int.MaxValue; p.bestScore = int.MinValue;
        p.diamonds = int.MaxValue; p.energy = -1; p.lastEnergyTime = int.MinValue;
        p.lastTimeInGame = int.MaxValue; p.lastTimeDaysInRow = int.MinValue;
        p.lastTimeFreeDiamonds = int.MaxValue; p.lastTimeQuestsTime = int.MinValue;
        p.lastSaveTime = int.MaxValue; p.rateUsStatus = int.MinValue; p.questsDay = int.MaxValue;
        p.level = int.MinValue; p.witch = int.MaxValue; p.witchHealth = int.MinValue;
        p.currentGoal = int.MaxValue; p.daysInRow = int.MinValue;
        p.isFirstRun = p.tutorialCompleted = p.hasEndlessEnergy = p.isOneHourTaken = true;
        p.isDailyResultShowed = p.isFreeCoinsGiven = p.noAds = p.isSoundOn = true;
        var q = p.questsProgress.quests[0];
        q.id = int.MinValue; q.lvl = int.MaxValue; q.goal = int.MinValue;
        q.type = (QuestType)int.MaxValue; q.progress = int.MaxValue; q.reward = int.MinValue;
        q.isPassed = q.isRewardReceived = q.isNew = q.saveProgress = true;
        return p;
    }

    static PlayerData Many() {
        var p = Typical();
        for (int i = 0; i < 600; ++i) p.availableSkins.skins.Add("extra" + i);
        for (int i = 0; i < 300; ++i) p.availableMaps.maps.Add("map" + (i % 40));
        for (int i = 0; i < 40; ++i) p.questsProgress.quests.Add(MakeQuest(100 + i, (QuestType)(i % 9), "q" + (i % 7)));
        return p;
    }

    // --- The values a record holds, one per line, in declared order ---

    static string Text(string s) {
        if (s == null) return "null";
        var b = new StringBuilder("\"");
        foreach (char c in s) {
            if (c == '"' || c == '\\') b.Append('\\').Append(c);
            else if (c < 0x20) b.Append("\\u").Append(((int)c).ToString("x4"));
            else b.Append(c);
        }
        return b.Append('"').ToString();
    }

    static void Line(StringBuilder b, string name, object value) {
        if (value is bool) value = (bool)value ? "true" : "false";
        b.Append(name).Append('=').Append(value).Append('\n');
    }

    static void Strings(StringBuilder b, string name, List<string> list) {
        if (list == null) { Line(b, name, "null"); return; }
        Line(b, name, list.Count);
        for (int i = 0; i < list.Count; ++i) Line(b, name + "[" + i + "]", Text(list[i]));
    }

    static string Dump(PlayerData p) {
        var b = new StringBuilder();
        Line(b, "score", p.score); Line(b, "stars", p.stars); Line(b, "bestScore", p.bestScore);
        Line(b, "diamonds", p.diamonds); Line(b, "isFirstRun", p.isFirstRun);
        Line(b, "tutorialCompleted", p.tutorialCompleted); Line(b, "energy", p.energy);
        Line(b, "lastEnergyTime", p.lastEnergyTime); Line(b, "lastTimeInGame", p.lastTimeInGame);
        Line(b, "lastTimeDaysInRow", p.lastTimeDaysInRow);
        Line(b, "lastTimeFreeDiamonds", p.lastTimeFreeDiamonds);
        Line(b, "lastTimeQuestsTime", p.lastTimeQuestsTime);
        Line(b, "hasEndlessEnergy", p.hasEndlessEnergy); Line(b, "lastSaveTime", p.lastSaveTime);
        Line(b, "rateUsStatus", p.rateUsStatus); Line(b, "questsDay", p.questsDay);
        Line(b, "isOneHourTaken", p.isOneHourTaken); Line(b, "isDailyResultShowed", p.isDailyResultShowed);
        if (p.questsProgress == null || p.questsProgress.quests == null) {
            Line(b, "quests", "null");
        } else {
            var quests = p.questsProgress.quests;
            Line(b, "quests", quests.Count);
            for (int i = 0; i < quests.Count; ++i) {
                var q = quests[i];
                string n = "quests[" + i + "].";
                if (q == null) { Line(b, "quests[" + i + "]", "null"); continue; }
                Line(b, n + "id", q.id); Line(b, n + "lvl", q.lvl); Line(b, n + "goal", q.goal);
                Line(b, n + "type", (int)q.type); Line(b, n + "progress", q.progress);
                Line(b, n + "description", Text(q.description)); Line(b, n + "isPassed", q.isPassed);
                Line(b, n + "isRewardReceived", q.isRewardReceived); Line(b, n + "isNew", q.isNew);
                Line(b, n + "reward", q.reward); Line(b, n + "saveProgress", q.saveProgress);
            }
        }
        Strings(b, "maps", p.availableMaps == null ? null : p.availableMaps.maps);
        Strings(b, "skins", p.availableSkins == null ? null : p.availableSkins.skins);
        Line(b, "isFreeCoinsGiven", p.isFreeCoinsGiven); Line(b, "currentSkin", Text(p.currentSkin));
        Line(b, "level", p.level); Line(b, "witch", p.witch); Line(b, "witchHealth", p.witchHealth);
        Line(b, "currentGoal", p.currentGoal); Line(b, "noAds", p.noAds); Line(b, "daysInRow", p.daysInRow);
        Line(b, "currentMap", Text(p.currentMap)); Line(b, "isSoundOn", p.isSoundOn);
        return b.ToString();
    }
}
