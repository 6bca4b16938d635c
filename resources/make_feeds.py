#!/usr/bin/env python3
"""Write the first copy of the fifteen Rodavia feeds and the shipped text files.

Output (paths relative to the repository root):
  data/db/FILE01.XML ... data/db/FILE15.XML   RSS-like feeds, GBK, declared gb2312
  data/db/welcome.htm                         welcome page, GBK, CR LF
  data/help.txt                               short help text, GBK, CR LF

Python 3 standard library only; the output is the same on every run.
Every maker, model, dealer and forum name below is invented.

Run from anywhere:  python3 resources/make_feeds.py
"""

import datetime
import os
from xml.sax.saxutils import escape

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DB = os.path.join(ROOT, "data", "db")
SITE = "http://www.rodavia.example"

# --------------------------------------------------------------------------
# Catalogue: number -> (layout, item caption)
# --------------------------------------------------------------------------
CATEGORIES = {
    1: ("News", "热门新闻"),
    2: ("News", "新车上市"),
    3: ("News", "品牌故事"),
    4: ("News", "试车报告"),
    5: ("News", "各地车市"),
    6: ("Price", "最新报价"),
    7: ("News", "购车指南"),
    8: ("News", "学车用车"),
    9: ("Forum", "精华速递"),
    10: ("Forum", "人气帖子"),
    11: ("Forum", "热门帖子"),
    12: ("News", "上海汽车新闻"),
    13: ("News", "浙江汽车新闻"),
    14: ("News", "江苏汽车新闻"),
    15: ("Forum", "最新回帖"),
}

# --------------------------------------------------------------------------
# Titles.  Feed 01 has 36 items; item 2 and item 9 are longer than 30
# characters (the headline line keeps only 60 GBK bytes).  Item 2 is cut on a
# character boundary; item 9 has an odd number of single-byte characters (one
# blank) before byte 60, so its cut falls inside a double-byte character.
# Item 8 holds the GBK-only character 镕, which GB2312 lacks; so does the
# forum name 阿喆爱车 in feeds 09 and 15.
# --------------------------------------------------------------------------
NEWS_TITLES = {
    1: [
        "沧澜C5改款车型正式上市 售价9.98万元起",
        "赤骥GT双门跑车百公里加速仅需4.9秒 官方宣布明年春季开启国内预订并同步交付首批车辆",
        "铂峰T7四驱版本月交付 首批车主提车现场直击",
        "本月乘用车销量出炉 紧凑型SUV继续领跑",
        "拓川X8七座版申报图曝光 预计明年春季上市",
        "鹿鸣M2城市微型车降价两千元 年底冲量明显",
        "云驹Y3冬季试驾：小排量也有大乐趣",
        "沧澜汽车发布镕金涂装限量版 全球仅售三百台",
        "沧澜汽车年度用户盛典在杭州举行 数千名车主齐聚西湖畔共同见证品牌创立十周年",
        "朔风S9旗舰轿车内饰官图发布 配备双联屏",
        "诺德瓦N40进口版到港 经销商已开始接受预订",
        "冬季用车提示：低温环境下如何正确预热发动机",
        "翎羽L6商务车推出尊享版 第二排独立座椅可加热",
        "城市快充网络加密 主城区充电桩数量创新高",
        "卡斯泰K3两厢版官方降价 入门车型不足七万元",
        "远帆V5旅行车试驾：装载空间同级最大",
        "年末购车季来临 多家厂商推出置换补贴政策",
        "铂峰汽车第二工厂竣工投产 年产能提升至四十万辆",
        "云驹Y3混动版油耗实测 百公里仅4.2升",
        "拓川X8越野套件选装价格公布",
        "赤骥汽车与高校合作建立驾驶安全实验室",
        "鹿鸣M2获评年度最佳城市用车",
        "沧澜C7将于下月上市 定位中型家用轿车",
        "驾驶证考试新规明年起实施 科目二有调整",
        "朔风S9长轴距版预售开启 预售价三十万元起",
        "翎羽汽车召回部分L6车型 涉及电动滑门隐患",
        "诺德瓦品牌宣布成立国内销售公司",
        "卡斯泰K3运动版实拍 换装十七寸轮毂",
        "元旦假期高速公路小型客车免费通行",
        "远帆V5新增两驱入门车型 售价下探至十二万元",
        "本周油价调整窗口开启 汽油每吨上调一百元",
        "沧澜C5车主俱乐部冬季自驾游活动报名开始",
        "铂峰T7获得碰撞测试五星评价",
        "二手车交易量同比增长 三年车龄最受欢迎",
        "云驹汽车新标识发布 品牌进入全新阶段",
        "车展前瞻：今年有哪些值得期待的新车",
    ],
    2: [
        "沧澜C5改款上市 新增智能互联系统",
        "铂峰T7柴油版上市 售价15.68万至19.98万元",
        "云驹Y3混动版正式上市 补贴后售价十一万元",
        "赤骥GT敞篷版上市 软顶开合仅需十五秒",
        "鹿鸣M2电动版上市 续航三百公里",
        "朔风S9长轴距版上市 后排空间再升级",
        "翎羽L6尊享版上市 七座布局可选",
        "诺德瓦N40进口版上市 搭载2.0T发动机",
        "拓川X8七座版上市 配备全时四驱系统",
        "卡斯泰K3 & K3运动版同步上市 售价8.28万元起",
        "远帆V5两驱版上市 入门价格下探",
    ],
    3: [
        "从作坊到工厂：沧澜汽车的三十年",
        "铂峰汽车标识背后的故事",
        "云驹的由来：一匹马与一家车厂",
        "赤骥品牌的赛道基因",
        "鹿鸣汽车：专注城市微型车的坚持",
        "朔风汽车设计中心的一天",
        "翎羽汽车与它的第一台商务车",
        "诺德瓦：北方小镇走出的汽车品牌",
        "卡斯泰品牌的平民化之路",
        "远帆旅行车家族的演变",
    ],
    4: [
        "试驾沧澜C7：舒适取向的中型家轿",
        "铂峰T7四驱版越野实测",
        "云驹Y3混动版城市通勤一周油耗记录",
        "赤骥GT赛道试驾：操控精准 刹车有力",
        "朔风S9长轴距版后排乘坐体验",
        "翎羽L6长途试驾：一千公里的舒适考验",
        "鹿鸣M2电动版冬季续航实测",
        "诺德瓦N40进口版静态评测",
        "卡斯泰K3运动版山路试驾",
        "远帆V5满载测试：装下全家出游行李",
        "拓川X8七座版雪地试驾",
    ],
    5: [
        "北京车市：年末优惠集中 沧澜C5最高降一万",
        "广州车市：铂峰T7现车充足 提车无需等待",
        "成都车市：购云驹Y3送保险和装潢",
        "武汉车市：鹿鸣M2电动版到店 可预约试驾",
        "西安车市：拓川X8少量现车 加价提车情况缓解",
        "沈阳车市：冬季轮胎需求旺盛 经销商推出换胎套餐",
        "重庆车市：翎羽L6商务车订单增加",
        "天津车市：诺德瓦N40进口版接受预订",
        "济南车市：卡斯泰K3全系优惠五千元",
        "长沙车市：远帆V5旅行车受年轻家庭欢迎",
    ],
    7: [
        "十万元预算家用轿车怎么选",
        "第一次买车需要注意的十个细节",
        "贷款买车与全款买车哪个更划算",
        "提车验车步骤全攻略",
        "城市通勤选电动车还是燃油车",
        "七座车选购指南：MPV与SUV对比",
        "如何读懂汽车配置表",
        "年底买车真的更便宜吗",
        "二手车选购：如何辨别事故车",
        "车险怎么买才不吃亏",
    ],
    8: [
        "科目二倒车入库技巧详解",
        "新手上路：如何正确使用灯光",
        "冬季轮胎气压应该打多少",
        "雨天行车注意事项",
        "自动挡车型正确停车顺序",
        "长途驾驶如何避免疲劳",
        "机油多久换一次合适",
        "车内异味的清除方法",
        "雪天起步防滑技巧",
        "电动车日常充电的正确习惯",
        "高速公路紧急停车规范",
    ],
    12: [
        "上海本月私车牌照拍卖结果公布",
        "嘉定汽车城新建试驾场地投入使用",
        "沧澜汽车上海研发中心揭牌",
        "上海外环内新增三百个公共充电桩",
        "浦东新区举办新能源汽车展示会",
        "上海二手车市场年末交易活跃",
        "铂峰T7在沪举行区域上市发布会",
        "上海交警提醒冬季雾天注意行车安全",
        "上海车展明年四月举行 参展品牌已超百家",
        "闵行新开一家翎羽汽车品牌店",
    ],
    13: [
        "杭州车市年末促销活动启动",
        "宁波港整车进口量创新高",
        "温州汽车文化节周末开幕",
        "云驹汽车台州基地第十万辆新车下线",
        "绍兴新增两条城市快速路 缓解早晚高峰拥堵",
        "浙江高速服务区充电站实现全覆盖",
        "嘉兴举办新能源汽车下乡活动",
        "金华二手车市场迁入新址",
        "湖州车展落幕 成交量创新高",
        "舟山跨海大桥冬季大风天气通行提示",
    ],
    14: [
        "南京车展开幕 新车云集",
        "苏州工业园区新能源汽车产业园签约",
        "无锡车市：紧凑型SUV最受欢迎",
        "常州铂峰汽车零部件项目开工",
        "扬州汽车文化节举行 老爷车巡游吸引市民",
        "江苏高速公路冬季除雪保畅预案启动",
        "徐州新开通一条机动车检测线",
        "南通港汽车滚装码头扩建完工",
        "镇江举办驾驶安全公益讲座",
        "盐城汽车产业园新车下线",
    ],
}

NEWS_BODIES = [
    "记者从厂家获悉，{t}。业内人士认为，此举将进一步提升品牌在细分市场的竞争力。",
    "{t}。据经销商介绍，近期到店看车的消费者明显增多，部分热门车型需要提前预订。",
    "{t}。厂家表示，将继续加大研发投入，为用户提供更安全、更舒适的驾乘体验。",
    "{t}。本网将持续关注后续进展，欢迎网友在论坛发表看法。",
]

GUIDE_BODIES = [
    "{t}？本文从预算、用途和用车成本三个方面为您逐一分析，帮助您做出合适的选择。",
    "{t}。编辑整理了网友的实际经验，希望对准备用车的朋友有所帮助。",
    "{t}。掌握正确的方法，不仅能让驾驶更轻松，还能延长车辆的使用寿命。",
]

# --------------------------------------------------------------------------
# Prices (feed 06): model and trim, dealer price, dealer, region
# --------------------------------------------------------------------------
PRICES = [
    ("沧澜C5 1.6L 手动舒适型", "9.98万", "北京澄明汽车销售服务有限公司", "北京"),
    ("沧澜C5 1.6L 自动豪华型", "11.58万", "北京澄明汽车销售服务有限公司", "北京"),
    ("云驹Y3 1.5L 自动精英型", "8.68万", "上海云泽汽车销售有限公司", "上海"),
    ("云驹Y3 混动版 旗舰型", "11.28万", "上海云泽汽车销售有限公司", "上海"),
    ("铂峰T7 2.0T 两驱豪华型", "16.38万", "广州恒睿汽车贸易有限公司", "广州"),
    ("铂峰T7 2.0T 四驱旗舰型", "19.98万", "广州恒睿汽车贸易有限公司", "广州"),
    ("鹿鸣M2 1.0L 手动标准型", "4.39万", "武汉鹿原汽车销售服务有限公司", "武汉"),
    ("鹿鸣M2 电动版 续航300km", "6.99万", "杭州青禾新能源汽车有限公司", "杭州"),
    ("拓川X8 2.4L 七座四驱型", "22.80万", "成都川途汽车销售有限公司", "成都"),
    ("朔风S9 3.0L 长轴距行政版", "36.50万", "南京朔北汽车销售服务有限公司", "南京"),
    ("翎羽L6 2.0L 尊享版", "17.68万", "苏州翎航汽车销售有限公司", "苏州"),
    ("诺德瓦N40 2.0T 进口豪华型", "28.90万", "天津滨港进口汽车贸易有限公司", "天津"),
    ("卡斯泰K3 1.4L 两厢运动版", "8.28万", "济南泉城卡斯泰汽车销售有限公司", "济南"),
    ("远帆V5 1.8T 两驱舒适型", "12.18万", "宁波远航汽车销售服务有限公司", "宁波"),
]

# --------------------------------------------------------------------------
# Forum posts: (author, subject)
# --------------------------------------------------------------------------
FORUM_POSTS = {
    9: [
        ("风中的车轮", "[作业]沧澜C5两万公里用车报告"),
        ("江南自驾客", "自驾川藏线十五天全记录（多图）"),
        ("方向盘上的猫", "铂峰T7更换轮毂全过程分享"),
        ("油门轻点", "手把手教你自己更换空气滤芯"),
        ("小鹿开车", "云驹Y3混动版半年真实油耗统计"),
        ("半坡骑士", "赤骥GT赛道日体验：第一次下赛道的感受"),
        ("阿喆爱车", "提车一年的经验总结"),
        ("雪地胎", "冬季自驾雪乡攻略"),
        ("青岚行者", "翎羽L6家用一年优缺点全面点评"),
        ("星河漫游", "鹿鸣M2电动版冬天续航实测数据"),
    ],
    10: [
        ("夜行侠2026", "大家的第一台车都是什么"),
        ("爱车如命", "晒晒你们的爱车（持续更新）"),
        ("山路十八弯", "今年买车的朋友都选了什么车"),
        ("老张说车", "你开车遇到过最惊险的事"),
        ("风中的车轮", "油价又涨了 大家每月油费多少"),
        ("停车难", "小区车位怎么解决"),
        ("方向盘上的猫", "老婆要学车 我该不该教"),
        ("里程表", "说说你们的爱车开了多少公里"),
        ("预算有限", "四十万预算 轿车还是SUV"),
        ("怀旧派", "纪念一下陪伴我十年的老车"),
        ("年终奖", "年终奖到手 想换车了"),
    ],
    11: [
        ("小鹿开车", "求助：拓川X8怠速异响问题"),
        ("纠结中", "沧澜C7和朔风S9怎么选"),
        ("四驱控", "铂峰T7四驱值不值得多花两万"),
        ("星河漫游", "电动车冬季续航缩水正常吗"),
        ("新手小安", "第一次保养去4S店还是路边店"),
        ("油门轻点", "新车到手如何磨合"),
        ("半坡骑士", "卡斯泰K3运动版有没有人提车了"),
        ("雪地胎", "自动挡坡道起步溜车怎么办"),
        ("青岚行者", "翎羽L6第三排到底能不能坐人"),
        ("上班族", "求推荐十万左右的代步车"),
    ],
    15: [
        ("山路十八弯", "回复：求推荐十万左右的代步车"),
        ("风中的车轮", "回复：求助：拓川X8怠速异响问题"),
        ("爱车如命", "回复：晒晒你们的爱车（持续更新）"),
        ("老张说车", "回复：沧澜C7和朔风S9怎么选"),
        ("江南自驾客", "回复：冬季自驾雪乡攻略"),
        ("四驱控", "回复：铂峰T7四驱值不值得多花两万"),
        ("阿喆爱车", "回复：大家的第一台车都是什么"),
        ("方向盘上的猫", "回复：新车到手如何磨合"),
        ("预算有限", "回复：四十万预算 轿车还是SUV"),
        ("小鹿开车", "回复：电动车冬季续航缩水正常吗"),
        ("上班族", "回复：年终奖到手 想换车了"),
        ("雪地胎", "回复：自动挡坡道起步溜车怎么办"),
    ],
}

FORUM_BODIES = [
    "<p>{t}</p><p>先说结论：总体满意。下面把这段时间的感受整理一下，有不对的地方请各位车友指正。</p>",
    "<p>{t}</p><p>发帖前搜索过论坛，没找到满意的答案，请懂行的朋友帮忙看看，先谢过了！</p>",
    "<p>{t}</p><p>楼上说得有道理，我的车也遇到过类似情况，去店里检查后已经解决，供参考。</p>",
]

FORUM_BOARDS = {9: 21, 10: 22, 11: 23, 15: 24}

# --------------------------------------------------------------------------
# Helpers
# --------------------------------------------------------------------------
BASE_TIME = datetime.datetime(2026, 12, 11, 9, 30)


def pub_date(category, index):
    """Newest first: each item a little older than the one above it."""
    step = [0, 47, 95, 163, 131, 109, 59, 173, 151, 37, 29, 41, 83, 89, 97, 23][category]
    t = BASE_TIME - datetime.timedelta(minutes=category * 7 + index * step)
    return t.strftime("%Y-%m-%d %H:%M")


def element(name, text):
    return "<%s>%s</%s>" % (name, escape(text), name)


def cdata(name, html):
    assert "]]>" not in html and "\n" not in html and "\r" not in html
    return "<%s><![CDATA[%s]]></%s>" % (name, html, name)


def news_items(cat):
    items = []
    bodies = GUIDE_BODIES if cat in (7, 8) else NEWS_BODIES
    for i, title in enumerate(NEWS_TITLES[cat]):
        body = bodies[(i + cat) % len(bodies)].format(t=title)
        date = pub_date(cat, i)
        desc = ("<p><b>%s</b></p><p>%s</p><p align=right>Rodavia汽车频道 %s</p>"
                % (escape(title), escape(body), date))
        link = "%s/news/%s/%02d%03d.html" % (SITE, date[:10].replace("-", ""), cat, i + 1)
        fields = [("title", title), ("link", link)]
        items.append((fields, desc, date, []))
    return items


def price_items(cat):
    items = []
    for i, (model, price, dealer, area) in enumerate(PRICES):
        date = pub_date(cat, i)
        desc = ("<p><b>%s</b></p><p>经销商报价：<font color=red>%s</font><br>经销商：%s<br>"
                "地区：%s<br>报价日期：%s</p><p>以上价格仅供参考，实际成交价请以经销商为准。</p>"
                % (escape(model), price, escape(dealer), area, date))
        link = "%s/price/dealer.asp?dealer=%d&model=%d" % (SITE, 300 + i // 2, 1600 + i)
        fields = [("title", model), ("link", link)]
        extra = [("jxsprice", price), ("jxs", dealer), ("jxsarea", area)]
        items.append((fields, desc, date, extra))
    return items


def forum_items(cat):
    items = []
    for i, (author, subject) in enumerate(FORUM_POSTS[cat]):
        date = pub_date(cat, i)
        desc = ("<p>作者：%s　发表于 %s</p>" % (escape(author), date)
                + FORUM_BODIES[(i + cat) % len(FORUM_BODIES)].format(t=escape(subject)))
        link = "%s/bbs/dispbbs.asp?boardid=%d&id=%d" % (SITE, FORUM_BOARDS[cat], 52000 + cat * 100 + i)
        fields = [("title", subject), ("link", link)]
        extra = [("author", author)]
        if cat == 10:
            # Some portals mark items with a read flag; its value is ignored.
            extra.append(("isread", "0"))
        items.append((fields, desc, date, extra))
    return items


def feed_text(cat):
    layout, caption = CATEGORIES[cat]
    items = {"News": news_items, "Price": price_items, "Forum": forum_items}[layout](cat)
    out = ['<?xml version="1.0" encoding="gb2312"?>',
           # The channel must be the first child node of the document element:
           # nothing, not even a line break, between <rss> and <channel>.
           '<rss version="2.0"><channel>',
           element("title", "Rodavia - " + caption),
           element("link", SITE + "/"),
           element("description", "Rodavia汽车网 %s 频道最新内容" % caption)]
    for fields, desc, date, extra in items:
        assert ";" not in fields[0][1], fields[0][1]
        out.append("<item>")
        for name, text in fields:
            out.append(element(name, text))
        out.append(cdata("description", desc))
        out.append(element("pubDate", date))
        for name, text in extra:
            out.append(element(name, text))
        out.append("</item>")
    out.append("</channel></rss>")
    return "\n".join(out) + "\n"


WELCOME = """<html>
<head>
<meta http-equiv="Content-Type" content="text/html; charset=gb2312">
<title>欢迎使用Tidewatch</title>
</head>
<body bgcolor="#CEDFE7" topmargin="0" leftmargin="0">
<table width="100%" border="0" cellspacing="0" cellpadding="8">
<tr><td>
<p><font size="4" color="#1F3F6F"><b>欢迎使用 Tidewatch 汽车资讯阅读器</b></font></p>
<p>Tidewatch 为您汇集 Rodavia 汽车网的最新内容：汽车要闻、新车上市、各地车市、最新报价、购车指南和车迷论坛的热门帖子。</p>
<p><b>怎样开始：</b></p>
<p>1. 在左边的栏目列表中点击您关注的栏目，上方的列表就会显示该栏目的文章标题；<br>
2. 点击列表中的标题，这里就会显示文章的摘要，点击“查看原文”可以到网站阅读全文；<br>
3. 按 <b>F5</b> 键或点击“更新”按钮，即可下载最新的新闻和报价。</p>
<p>需要帮助时请按 <b>F1</b> 键。祝您用车愉快！</p>
</td></tr>
</table>
<div align="right"><img src="image/bg.jpg"></div>
</body>
</html>
"""

HELP = """Tidewatch 汽车资讯阅读器 使用帮助
==================================

一、栏目
  窗口左边有“新闻”、“车型”、“买车”和“BBS”四个标签页。
  点击其中的栏目（如“热门新闻”、“最新报价”、“精华速递”），
  上方列表即显示该栏目的文章；点击列表中的一行，下方显示文章摘要，
  点击摘要下的“查看原文”按钮可在浏览器中阅读全文。
  已经看过的文章，标题以深蓝色显示。

二、命令
  F5  更新：从 Rodavia 汽车网下载全部栏目的最新内容。
  F1  帮助：显示本帮助文件。
  在列表上点击鼠标右键，也可以选择“更新”和“帮助”。

三、系统托盘
  点击标题栏上的“最小化到系统托盘”按钮，窗口隐藏到系统托盘。
  单击托盘图标可还原窗口；右键点击托盘图标弹出菜单，
  可以还原、更新、查看帮助或退出程序。

四、其他
  窗口下方的滚动标题每隔几秒更换一次，点击标题可查看该条新闻。
  “分享”把本软件推荐给朋友，“反馈”给我们发送意见和建议，
  “网站”访问 Tidewatch 的主站点，下载最新版本。
"""


def write(path, text, crlf=False):
    if crlf:
        text = text.replace("\r\n", "\n").replace("\n", "\r\n")
    data = text.encode("gbk")  # strict: fails on anything GBK cannot hold
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    for cat in CATEGORIES:
        write(os.path.join(DB, "FILE%02d.XML" % cat), feed_text(cat))
    write(os.path.join(DB, "welcome.htm"), WELCOME, crlf=True)
    write(os.path.join(ROOT, "data", "help.txt"), HELP, crlf=True)
    news = os.path.join(ROOT, "data", "news")
    os.makedirs(news, exist_ok=True)
    open(os.path.join(news, ".gitkeep"), "wb").close()


if __name__ == "__main__":
    main()
